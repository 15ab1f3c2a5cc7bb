; The Windows installer: the program, marlowen-cli, the user guide and the
; licence of the PDF's font (Liberation Mono, compiled into the programs) in
; Program Files, a Start menu folder, Marlowen among the programs "Open with"
; offers for .csv and .txt files (never their default program), and an
; uninstaller that Windows lists under installed programs.
; makensis gets VERSION, STAGE (the files to install), ICON and OUTFILE with -D.
; A 64-bit installer for a 64-bit program: it runs where the program runs,
; Wine without its 32-bit part included.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

Name "Marlowen ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Marlowen"
InstallDirRegKey HKLM "Software\Marlowen" "InstallDir"
RequestExecutionLevel admin
BrandingText "Marlowen ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Marlowen"
VIAddVersionKey "FileDescription" "Marlowen ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\marlowen.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Marlowen"
; "Open with": the program's own entry (its name and the file types it takes)
; and a file type of its own that .csv and .txt list among their other
; programs. Neither extension's default value, which names its default
; program, is touched.
!define APP_KEY "Software\Classes\Applications\marlowen.exe"
!define PROGID "Marlowen.Project"
!define PROGID_KEY "Software\Classes\${PROGID}"

Section "Marlowen"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${STAGE}/marlowen.exe"
    File "${STAGE}/marlowen-cli.exe"
    File "${STAGE}/Marlowen.chm"
    File "${STAGE}/sample_project.csv"
    File "${STAGE}/LiberationMono-License.txt"
    File "${STAGE}/QR-Code-generator-License.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Marlowen"
    CreateShortcut "$SMPROGRAMS\Marlowen\Marlowen.lnk" "$INSTDIR\marlowen.exe" "" "$INSTDIR\marlowen.exe" 0
    CreateShortcut "$SMPROGRAMS\Marlowen\Marlowen User Guide.lnk" "$INSTDIR\Marlowen.chm"
    CreateShortcut "$SMPROGRAMS\Marlowen\Uninstall Marlowen.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "Software\Marlowen" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "Marlowen"
    WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\marlowen.exe" "%1"'
    WriteRegStr HKLM "${APP_KEY}\SupportedTypes" ".csv" ""
    WriteRegStr HKLM "${APP_KEY}\SupportedTypes" ".txt" ""
    WriteRegStr HKLM "${PROGID_KEY}" "" "Marlowen project"
    WriteRegStr HKLM "${PROGID_KEY}\DefaultIcon" "" "$INSTDIR\marlowen.exe,0"
    WriteRegStr HKLM "${PROGID_KEY}\shell\open\command" "" '"$INSTDIR\marlowen.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\.csv\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKLM "Software\Classes\.txt\OpenWithProgids" "${PROGID}" ""
    ; Explorer reads the file types again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Marlowen ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Marlowen"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\marlowen.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$INSTDIR\marlowen.exe"
    Delete "$INSTDIR\marlowen-cli.exe"
    Delete "$INSTDIR\Marlowen.chm"
    Delete "$INSTDIR\sample_project.csv"
    Delete "$INSTDIR\LiberationMono-License.txt"
    Delete "$INSTDIR\QR-Code-generator-License.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Marlowen\Marlowen.lnk"
    Delete "$SMPROGRAMS\Marlowen\Marlowen User Guide.lnk"
    Delete "$SMPROGRAMS\Marlowen\Uninstall Marlowen.lnk"
    RMDir "$SMPROGRAMS\Marlowen"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Marlowen"
    DeleteRegValue HKLM "Software\Classes\.csv\OpenWithProgids" "${PROGID}"
    DeleteRegValue HKLM "Software\Classes\.txt\OpenWithProgids" "${PROGID}"
    DeleteRegKey HKLM "${PROGID_KEY}"
    DeleteRegKey HKLM "${APP_KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
