#pragma once

#include <memory>

class SerialPort;

// Creates the four windows in their fixed order and sets their globals: MainForm, Form2,
// ProgramForm, ProgramZelvoForm. Form2 talks to the device through port.
void createWindows(std::unique_ptr<SerialPort> port);

// Destroys them in reverse order and clears the globals; destroying Form2 closes the port.
void destroyWindows();
