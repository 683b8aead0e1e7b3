; The installer of the converter for 64-bit Windows: what the portable zip holds goes into
; the program's folder, the catalogue's folder gets an empty catalogue when it has none, and
; the Start menu entry and the desktop shortcut start the window in the catalogue's folder
; (the program works on the Cromavel.mdb of the folder it starts in). The uninstaller takes
; away the program and its shortcuts and never the catalogue, its kept copies or Tevra.ini.
;
; Made by make-setup, which defines:
;   VERSION     the programs' version (CMake's project version, x.y.z)
;   OUTFILE     the installer to write
;   ICON        the program's icon
;   FILES       the File commands of the staged package (one SetOutPath per folder)
;   UNFILES     the Delete and RMDir commands that take those files away again
;
; Command line, for a technician installing many machines:
;   TevraCromavel-x.y.z-setup.exe /S [/CATALOGO=pasta] [/D=pasta do programa]
;   desinstalar.exe /S
; (/D= comes last and unquoted, as for every NSIS installer.) Exit status 0 when done, 2 when
; the installation stopped (the program was open, or a folder was refused or could not be
; made), 1 when the program was installed but the empty catalogue could not be made.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "Tevra Cromavel"
!define PUBLISHER "Tevra"
!define PROGRAM "tevra-cromavel.exe"
!define TOOL "cromavel.exe"
!define UNINSTALLER "desinstalar.exe"
!define SHORTCUT "${PRODUCT}.lnk"
; What this installer remembers for the next one and for its uninstaller.
!define APP_KEY "Software\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TevraCromavel"
!define DEFAULT_CATALOGUE "C:\Tevra"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An update goes where the version it replaces is.
InstallDirRegKey HKLM "${APP_KEY}" "Pasta do Programa"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show
; As Windows itself says it in Portuguese (the language file has "Próximo").
MiscButtonText "< &Voltar" "&Avançar >" "Cancelar" "&Fechar"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

Var CatalogueDir
Var StartMenuFolder
; "1" when an update's installer runs this uninstaller to take away the older files only.
Var UpdateOnly
; The folder of an installation whose programs must not be running.
Var ProgramsDir
; The program's folder of the installation this one updates, if any.
Var PreviousDir

; ---------------------------------------------------------------------------------------
; Pages

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!define MUI_WELCOMEPAGE_TITLE "Bem-vindo ao instalador do ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "O ${PRODUCT} atualiza o catálogo de tintas do Tevra (o arquivo Cromavel.mdb) a partir das exportações da Cromavel e da Nuvarel e edita os preços das embalagens.$\r$\n$\r$\nO instalador copia o programa, cria o catálogo quando a pasta escolhida ainda não tem um e põe os atalhos no menu Iniciar e na área de trabalho. Um catálogo que já existe fica como está.$\r$\n$\r$\nSe o ${PRODUCT} estiver aberto, feche-o antes de continuar.$\r$\n$\r$\nClique em Avançar para continuar."
!insertmacro MUI_PAGE_WELCOME

!define MUI_DIRECTORYPAGE_TEXT_TOP "O ${PRODUCT} será instalado na pasta abaixo. Para instalá-lo em outra pasta, clique em Procurar e escolha a pasta. Clique em Avançar para continuar."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Pasta do programa"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Pasta do catálogo"
!define MUI_PAGE_HEADER_SUBTEXT "Escolha a pasta do catálogo de tintas (Cromavel.mdb)."
!define MUI_DIRECTORYPAGE_TEXT_TOP "O ${PRODUCT} trabalha com o Cromavel.mdb desta pasta: os atalhos iniciam o programa nela.$\r$\n$\r$\nSe a pasta já tiver um Cromavel.mdb, ele fica como está. Senão, o instalador cria a pasta e um catálogo vazio. Clique em Avançar para continuar."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Pasta do catálogo"
!define MUI_DIRECTORYPAGE_VARIABLE $CatalogueDir
!define MUI_PAGE_CUSTOMFUNCTION_SHOW CataloguePageShow
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_STARTMENUPAGE_DEFAULTFOLDER "${PRODUCT}"
!define MUI_STARTMENUPAGE_REGISTRY_ROOT HKLM
!define MUI_STARTMENUPAGE_REGISTRY_KEY "${APP_KEY}"
!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME "Pasta do Menu Iniciar"
!define MUI_STARTMENUPAGE_TEXT_TOP "Escolha a pasta do menu Iniciar em que fica o atalho do ${PRODUCT}, ou digite o nome de uma pasta nova. O atalho da área de trabalho é criado de qualquer forma."
!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder

!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "${PRODUCT} instalado"
!define MUI_FINISHPAGE_TEXT "O ${PRODUCT} ${VERSION} foi instalado.$\r$\n$\r$\nOs atalhos do menu Iniciar e da área de trabalho o iniciam na pasta do catálogo, $CatalogueDir."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o Tevra Cromavel"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenProgram
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "O ${PRODUCT} e os atalhos dele serão removidos. O catálogo (Cromavel.mdb), as cópias dele (Cromavel*.bak e os .json) e o Tevra.ini não são apagados: ficam em $CatalogueDir."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Pasta:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${PRODUCT} removido"
!define MUI_FINISHPAGE_TEXT "O ${PRODUCT} foi removido deste computador.$\r$\n$\r$\nO catálogo e as cópias dele continuam em $CatalogueDir, e o Tevra.ini continua na pasta do Windows.$\r$\n$\r$\nClique em Concluir para fechar o desinstalador."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "PortugueseBR"

VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador do ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "${PUBLISHER}"

; ---------------------------------------------------------------------------------------
; Shared by the installer and the uninstaller

; A folder as typed or stored, without a final backslash (a drive's root keeps it).
!macro TrimFolder VAR
  ${If} ${VAR} != ""
  ${AndIf} "${VAR}" != "\"
    StrCpy $R9 ${VAR} 1 -1
    StrCpy $R8 ${VAR} "" -2
    ${If} $R9 == "\"
    ${AndIf} $R8 != ":\"
      StrCpy ${VAR} ${VAR} -1
    ${EndIf}
  ${EndIf}
!macroend

; Windows refuses to write a program file that is running: while either program of the
; installation in $ProgramsDir is open, the person is asked to close it (a silent run stops
; with status 2).
!macro WaitForProgramsClosed UN
Function ${UN}WaitForProgramsClosed
  ${Do}
    StrCpy $R0 ""
    ${If} ${FileExists} "$ProgramsDir\${PROGRAM}"
      ClearErrors
      FileOpen $R1 "$ProgramsDir\${PROGRAM}" a
      ${If} ${Errors}
        StrCpy $R0 "${PRODUCT}"
      ${Else}
        FileClose $R1
      ${EndIf}
    ${EndIf}
    ${If} $R0 == ""
    ${AndIf} ${FileExists} "$ProgramsDir\${TOOL}"
      ClearErrors
      FileOpen $R1 "$ProgramsDir\${TOOL}" a
      ${If} ${Errors}
        StrCpy $R0 "cromavel.exe (Prompt de Comando)"
      ${Else}
        FileClose $R1
      ${EndIf}
    ${EndIf}
    ${If} $R0 == ""
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "O $R0 está aberto neste computador.$\r$\n$\r$\nFeche-o (uma importação em andamento pode terminar antes) e clique em Repetir." /SD IDCANCEL IDRETRY retry
    ${Break}
    retry:
  ${Loop}
  DetailPrint "O $R0 está aberto: nada foi mudado."
  SetErrorLevel 2
  Abort
FunctionEnd
!macroend
!insertmacro WaitForProgramsClosed ""
!insertmacro WaitForProgramsClosed "un."

; ---------------------------------------------------------------------------------------
; Installer

Function .onInit
  ; The catalogue's folder: the one given on the command line, else the one of the
  ; installation this one updates, else the one the converter remembers in Tevra.ini when
  ; it holds a catalogue, else the suite's usual folder. Quotes are dropped first (no
  ; folder holds one), so that /CATALOGO="C:\Loja\Tevra" and "/CATALOGO=C:\Loja\Tevra", as
  ; other programs quote the whole switch, both work.
  ${GetParameters} $R0
  ${WordReplace} $R0 '"' '' '+' $R0
  ClearErrors
  ${GetOptions} $R0 "/CATALOGO=" $CatalogueDir
  ${If} ${Errors}
    StrCpy $CatalogueDir ""
  ${EndIf}
  ${If} $CatalogueDir == ""
    ReadRegStr $CatalogueDir HKLM "${APP_KEY}" "Pasta do Catalogo"
  ${EndIf}
  ${If} $CatalogueDir == ""
    ; (Before the shell folders are switched to all users: the person's own VirtualStore
    ; copy of Tevra.ini wins, as in the converter.)
    StrCpy $R1 "$LOCALAPPDATA\VirtualStore\Windows\Tevra.ini"
    ${IfNot} ${FileExists} $R1
      StrCpy $R1 "$WINDIR\Tevra.ini"
    ${EndIf}
    ReadINIStr $R2 $R1 "Tintas" "Pasta do Catalogo"
    !insertmacro TrimFolder $R2
    ${If} $R2 != ""
    ${AndIf} ${FileExists} "$R2\Cromavel.mdb"
      StrCpy $CatalogueDir $R2
    ${EndIf}
  ${EndIf}
  ${If} $CatalogueDir == ""
    StrCpy $CatalogueDir "${DEFAULT_CATALOGUE}"
  ${EndIf}
  !insertmacro TrimFolder $CatalogueDir
  ; A folder given without its drive would be taken from wherever the installer was started.
  StrCpy $R1 $CatalogueDir 2 1
  StrCpy $R2 $CatalogueDir 2
  ${If} $R1 != ":\"
  ${AndIf} $R2 != "\\"
    MessageBox MB_OK|MB_ICONSTOP "A pasta do catálogo precisa ser um caminho completo, como C:\Tevra (foi dada: $CatalogueDir)." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  ; The Start menu folder of the installation this one updates (an update that moves the
  ; program removes the older installation, its registry keys included, before the
  ; shortcuts are made again).
  !insertmacro MUI_STARTMENU_GETFOLDER Application $StartMenuFolder
  ; Shortcuts for every user of the shop's machine.
  SetShellVarContext all
FunctionEnd

Function CataloguePageShow
  ; The space the program needs says nothing about the catalogue's folder.
  ShowWindow $mui.DirectoryPage.SpaceRequired ${SW_HIDE}
FunctionEnd

Section "-${PRODUCT}" SecProgram
  SetShellVarContext all
  ReadRegStr $PreviousDir HKLM "${APP_KEY}" "Pasta do Programa"
  ${If} $PreviousDir != ""
  ${AndIf} $PreviousDir != $INSTDIR
    StrCpy $ProgramsDir $PreviousDir
    Call WaitForProgramsClosed
  ${EndIf}
  StrCpy $ProgramsDir $INSTDIR
  Call WaitForProgramsClosed

  ; The installation this one updates takes its own files away first, with its
  ; uninstaller, so that no file it had and this version has not stays behind. In the same
  ; folder it is told that this is an update (it leaves the shortcuts and the registry,
  ; made again below); in another folder it is removed whole. The catalogue is never its.
  ${If} $PreviousDir != ""
  ${AndIf} ${FileExists} "$PreviousDir\${UNINSTALLER}"
    DetailPrint "Removendo os arquivos da versão anterior de $PreviousDir..."
    ${If} $PreviousDir == $INSTDIR
      ExecWait '"$PreviousDir\${UNINSTALLER}" /S /ATUALIZACAO _?=$PreviousDir' $R0
    ${Else}
      ExecWait '"$PreviousDir\${UNINSTALLER}" /S _?=$PreviousDir' $R0
      Delete "$PreviousDir\${UNINSTALLER}"
      RMDir "$PreviousDir"
    ${EndIf}
    ${If} $R0 != 0
      DetailPrint "O desinstalador da versão anterior terminou com o código $R0."
    ${EndIf}
  ${EndIf}

  SetOutPath "$INSTDIR"
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The catalogue's folder, and an empty catalogue only where there is none.
  ClearErrors
  CreateDirectory "$CatalogueDir"
  ${IfNot} ${FileExists} "$CatalogueDir\*.*"
    MessageBox MB_OK|MB_ICONSTOP "Não foi possível criar a pasta do catálogo:$\r$\n$CatalogueDir" /SD IDOK
    DetailPrint "Não foi possível criar a pasta do catálogo $CatalogueDir."
    SetErrorLevel 2
    Abort
  ${EndIf}
  ${If} ${FileExists} "$CatalogueDir\Cromavel.mdb"
    DetailPrint "O catálogo $CatalogueDir\Cromavel.mdb já existe e fica como está."
  ${Else}
    ; The tool makes it, so that it has the schema of the version just installed.
    SetOutPath "$CatalogueDir"
    nsExec::ExecToLog '"$INSTDIR\${TOOL}" init'
    Pop $R0
    ${If} $R0 != 0
    ${OrIfNot} ${FileExists} "$CatalogueDir\Cromavel.mdb"
      MessageBox MB_OK|MB_ICONEXCLAMATION "Não foi possível criar o catálogo vazio em $CatalogueDir (código $R0).$\r$\n$\r$\nAo abrir, o ${PRODUCT} oferece criar o catálogo ou escolher a pasta de outro." /SD IDOK
      SetErrorLevel 1
    ${EndIf}
  ${EndIf}

  ; The shortcuts start the window in the catalogue's folder: their working folder is the
  ; output folder at the moment they are made.
  SetOutPath "$CatalogueDir"
  !insertmacro MUI_STARTMENU_WRITE_BEGIN Application
    CreateDirectory "$SMPROGRAMS\$StartMenuFolder"
    CreateShortcut "$SMPROGRAMS\$StartMenuFolder\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" \
      "$INSTDIR\${PROGRAM}" 0 SW_SHOWNORMAL "" "Atualiza o catálogo de tintas do Tevra"
  !insertmacro MUI_STARTMENU_WRITE_END
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" \
    "$INSTDIR\${PROGRAM}" 0 SW_SHOWNORMAL "" "Atualiza o catálogo de tintas do Tevra"
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${APP_KEY}" "Pasta do Programa" "$INSTDIR"
  WriteRegStr HKLM "${APP_KEY}" "Pasta do Catalogo" "$CatalogueDir"
  WriteRegStr HKLM "${APP_KEY}" "Versao" "${VERSION}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecProgram} $R0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R0
SectionEnd

Function OpenProgram
  ; Through the desktop shortcut, by the shell: the window starts in the catalogue's folder
  ; and with the rights of the person at the desktop, not with the installer's.
  ${If} ${FileExists} "$DESKTOP\${SHORTCUT}"
    Exec '"$WINDIR\explorer.exe" "$DESKTOP\${SHORTCUT}"'
  ${Else}
    SetOutPath "$CatalogueDir"
    Exec '"$INSTDIR\${PROGRAM}"'
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------
; Uninstaller

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ATUALIZACAO" $R1
  ${If} ${Errors}
    StrCpy $UpdateOnly ""
  ${Else}
    StrCpy $UpdateOnly "1"
  ${EndIf}
  ReadRegStr $CatalogueDir HKLM "${APP_KEY}" "Pasta do Catalogo"
  ${If} $CatalogueDir == ""
    StrCpy $CatalogueDir "a pasta do catálogo"
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  StrCpy $ProgramsDir $INSTDIR
  Call un.WaitForProgramsClosed

  ; Only the files this version installed, one by one: the catalogue's folder may be the
  ; program's own, and nothing else in it is the uninstaller's to take.
  !include "${UNFILES}"

  ${If} $UpdateOnly == "1"
    Return
  ${EndIf}

  Delete "$INSTDIR\${UNINSTALLER}"
  !insertmacro MUI_STARTMENU_GETFOLDER Application $StartMenuFolder
  Delete "$SMPROGRAMS\$StartMenuFolder\${SHORTCUT}"
  RMDir "$SMPROGRAMS\$StartMenuFolder"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${APP_KEY}"
  RMDir "$INSTDIR"
  DetailPrint "O catálogo, as cópias dele e o Tevra.ini não foram apagados: o catálogo continua em $CatalogueDir."
SectionEnd
