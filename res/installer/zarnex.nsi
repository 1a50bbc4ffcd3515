; The Zarnex installer: Program Files\Zarnex, a Start menu shortcut, an entry in
; Apps & features, and an uninstaller that leaves the user's backups alone.
;   makensis -DVERSION=1.0.0 -DICON=<.ico> -DFILES=<folder with zarnex.exe, zarnex.com, Language, README.txt,
;            LICENSE.txt> -DOUTFILE=<setup.exe> zarnex.nsi
; Silent: setup.exe /S [/D=C:\Other\Folder]; uninstall.exe /S.
Target amd64-unicode
Unicode True

!ifndef VERSION | FILES | ICON | OUTFILE
  !error "VERSION, FILES, ICON and OUTFILE must be defined"
!endif

!define PRODUCT "Zarnex"
!define PUBLISHER "Zarnex developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarnex"
!define SETTINGS_KEY "Software\Zarnex"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The program needs administrator rights anyway: its settings and most invalid
; entries live under HKEY_LOCAL_MACHINE.
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Zarnex developers. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zarnex.exe"
!insertmacro MUI_PAGE_LICENSE "${FILES}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Zarnex"
  SectionIn RO
  ; Over an older version the files are replaced; the settings key and the Backups
  ; folder are the user's and stay as they are.
  SetOutPath "$INSTDIR"
  File "${FILES}/zarnex.exe"
  File "${FILES}/zarnex.com"
  File "${FILES}/README.txt"
  File "${FILES}/LICENSE.txt"
  SetOutPath "$INSTDIR\Language"
  File "${FILES}/Language/*.lng"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zarnex.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\zarnex.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\zarnex.exe"
  Delete "$INSTDIR\zarnex.com"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Language\English.lng"
  Delete "$INSTDIR\Language\Russian.lng"
  ; A language file the user added stays, and with it its folder.
  RMDir "$INSTDIR\Language"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${SETTINGS_KEY}"

  ; Backups and undo files are the user's data: they stay, and the user is told where.
  ${If} ${FileExists} "$INSTDIR\Backups\*.reg"
    DetailPrint "Your registry backups and undo files are kept in $INSTDIR\Backups."
    MessageBox MB_OK|MB_ICONINFORMATION "Your registry backups and undo files are kept in $INSTDIR\Backups." /SD IDOK
  ${Else}
    RMDir "$INSTDIR\Backups"
  ${EndIf}

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
