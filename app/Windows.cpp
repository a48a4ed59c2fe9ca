/*
 * Makes and deletes the windows behind the global pointers. createWindows overwrites those
 * pointers without deleting, so destroyWindows must run before it is called again.
 */
#include "Windows.h"

#include "Porta_serial.h"
#include "Principal.h"
#include "Program.h"
#include "ZelvoProgram.h"

void createWindows(std::unique_ptr<SerialPort> port)
{
    MainForm = new TMainForm;
    Form2 = new TForm2(std::move(port));
    ProgramForm = new TProgramForm;
    ProgramZelvoForm = new TProgramZelvoForm;
}

void destroyWindows()
{
    delete ProgramZelvoForm;
    ProgramZelvoForm = nullptr;
    delete ProgramForm;
    ProgramForm = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete MainForm;
    MainForm = nullptr;
}
