; The end of the uninstaller's section, included where CPack's template deletes
; the Start menu's extra entries, after its own "Delete Uninstall.exe" and
; "RMDir $INSTDIR". The template has that place twice; this runs at the first.
;
; Uninstall.exe runs from a copy of itself in the temporary folder, which it
; starts as it exits. Until it has exited, and for as long as anything else
; holds the file (a virus scanner, the shell reading its icon), Windows keeps
; Uninstall.exe: the template's one try then leaves it, and with it the
; program's folder, behind. So try again for up to 10 seconds.
!ifndef NUMBER_RACE_UNINSTALL_ITSELF
!define NUMBER_RACE_UNINSTALL_ITSELF
  ; Run in place ("_?=", as the installer runs the old one before an upgrade),
  ; the uninstaller cannot delete itself, and the installer writes a new one.
  StrCmp "$EXEDIR" "$INSTDIR" uninstall_itself_done
  StrCpy $R9 0
  uninstall_itself_retry:
    IfFileExists "$INSTDIR\Uninstall.exe" 0 uninstall_itself_done
    IntCmp $R9 100 uninstall_itself_done
    IntOp $R9 $R9 + 1
    Sleep 100
    Delete "$INSTDIR\Uninstall.exe"
    Goto uninstall_itself_retry
  uninstall_itself_done:
  RMDir "$INSTDIR"
!endif
