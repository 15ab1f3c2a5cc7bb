; The Windows installer: the program, marlowen-cli, the user guide and the
; PDF's font (Liberation Mono, with its licence) in Program Files, a Start
; menu folder, and an uninstaller that Windows lists under installed programs.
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

Section "Marlowen"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${STAGE}/marlowen.exe"
    File "${STAGE}/marlowen-cli.exe"
    File "${STAGE}/Marlowen.chm"
    File "${STAGE}/sample_project.csv"
    File "${STAGE}/LiberationMono-Regular.ttf"
    File "${STAGE}/LiberationMono-Bold.ttf"
    File "${STAGE}/LiberationMono-License.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Marlowen"
    CreateShortcut "$SMPROGRAMS\Marlowen\Marlowen.lnk" "$INSTDIR\marlowen.exe" "" "$INSTDIR\marlowen.exe" 0
    CreateShortcut "$SMPROGRAMS\Marlowen\Marlowen User Guide.lnk" "$INSTDIR\Marlowen.chm"
    CreateShortcut "$SMPROGRAMS\Marlowen\Uninstall Marlowen.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "Software\Marlowen" "InstallDir" "$INSTDIR"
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
    Delete "$INSTDIR\LiberationMono-Regular.ttf"
    Delete "$INSTDIR\LiberationMono-Bold.ttf"
    Delete "$INSTDIR\LiberationMono-License.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Marlowen\Marlowen.lnk"
    Delete "$SMPROGRAMS\Marlowen\Marlowen User Guide.lnk"
    Delete "$SMPROGRAMS\Marlowen\Uninstall Marlowen.lnk"
    RMDir "$SMPROGRAMS\Marlowen"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Marlowen"
SectionEnd
