; The Windows installer, zelvo-<version>-setup.exe, made by scripts/windows-build.sh:
;   makensis -DVERSION=2.2 -DBUNDLE=<the zip's folder> -DICON=<zelvo.ico> -DLICENCE=<GPL text>
;            -DFILES=<the bundle's files as Delete lines> -DOUTFILE=<setup.exe> zelvo.nsi
; Into Program Files for every user of the machine: a Start-menu shortcut (a desktop one if
; chosen), an entry in the system's list of programs, .zelvo files opening in the tool and, for
; .csv, an "Abrir com" entry that never takes the default from the user's spreadsheet. /S
; installs and uninstalls silently. The uninstaller removes what the installer put there and
; leaves the user's data (backups, settings) alone; its entry in the list of programs goes last.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh

!define PRODUCT "Zelvo Programável"
!define PUBLISHER "Dorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvo"
!define SETTINGS_CLASS "Dorvane.Zelvo.Ajustes"
!define LOG_CLASS "Dorvane.Zelvo.Registro"
!define UNINSTALLER "Desinstalar.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PUBLISHER} - ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1046 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${PRODUCT}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "© ${PUBLISHER}. Licença GPL-3.0-or-later."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_TEXT_TOP "O ${PRODUCT} é software livre, sob a GNU General Public License, versão 3 ou posterior."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zelvo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "O ${PRODUCT} precisa do Windows de 64 bits." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "${PRODUCT}" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${BUNDLE}\*.*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zelvo.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelvo.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; A settings file opens in the tool on a double-click.
    WriteRegStr HKLM "Software\Classes\.zelvo" "" "${SETTINGS_CLASS}"
    WriteRegStr HKLM "Software\Classes\${SETTINGS_CLASS}" "" "Ajustes do módulo Zelvo"
    WriteRegStr HKLM "Software\Classes\${SETTINGS_CLASS}\DefaultIcon" "" "$INSTDIR\zelvo.exe,0"
    WriteRegStr HKLM "Software\Classes\${SETTINGS_CLASS}\shell\open\command" "" '"$INSTDIR\zelvo.exe" "%1"'
    ; A value log is a CSV file: the tool is offered under "Abrir com", never the default.
    WriteRegStr HKLM "Software\Classes\${LOG_CLASS}" "" "Registro de valores do Zelvo"
    WriteRegStr HKLM "Software\Classes\${LOG_CLASS}\DefaultIcon" "" "$INSTDIR\zelvo.exe,0"
    WriteRegStr HKLM "Software\Classes\${LOG_CLASS}\shell\open\command" "" '"$INSTDIR\zelvo.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\.csv\OpenWithProgids" "${LOG_CLASS}" ""
    ; Explorer reads the associations again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section /o "Atalho na área de trabalho" SectionDesktop
    CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\zelvo.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "O programa, com as bibliotecas de que precisa, o atalho no menu Iniciar e a abertura dos arquivos .zelvo."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "Um atalho para o programa na área de trabalho."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    ; Only what the installer put there: a folder the user chose may hold files of theirs.
    !include "${FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"

    ; .zelvo goes only while it still opens in the tool.
    ReadRegStr $0 HKLM "Software\Classes\.zelvo" ""
    ${If} $0 == "${SETTINGS_CLASS}"
        DeleteRegKey HKLM "Software\Classes\.zelvo"
    ${EndIf}
    DeleteRegKey HKLM "Software\Classes\${SETTINGS_CLASS}"
    DeleteRegValue HKLM "Software\Classes\.csv\OpenWithProgids" "${LOG_CLASS}"
    DeleteRegKey /ifempty HKLM "Software\Classes\.csv\OpenWithProgids"
    DeleteRegKey HKLM "Software\Classes\${LOG_CLASS}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    ; Last: whoever waits for the uninstaller to finish waits for its entry to go.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
