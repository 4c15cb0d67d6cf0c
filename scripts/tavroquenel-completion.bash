# Bash completion for tavroquenel: option names, their fixed values, and
# files for the options that take one.
_tavroquenel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -i | --input) COMPREPLY=($(compgen -f -X '!*.[xX][mM][lL]' -- "$cur") $(compgen -d -- "$cur")); return ;;
    -o | --output | --owner-password-file | --user-password-file | --cut-file) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    -d | --include-dirs) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    -p | --paper) COMPREPLY=($(compgen -W 'a0 a1 a2 a3 a4 a5 a6 a7 b4 b5 c5 letter legal ledger tabloid executive business-card' -- "$cur")); return ;;
    -l | --landscape) COMPREPLY=($(compgen -W 'yes true' -- "$cur")); return ;;
    -b | --back) COMPREPLY=($(compgen -W 'width height fold no' -- "$cur")); return ;;
    -r | --back-reverse) COMPREPLY=($(compgen -W 'yes true no false' -- "$cur")); return ;;
    -v | --pdf-version) COMPREPLY=($(compgen -W '1.3 1.4 1.5 1.7' -- "$cur")); return ;;
    --png | --tts) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --sheet) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --png-bleed) COMPREPLY=($(compgen -W 'yes no' -- "$cur")); return ;;
    --dpi | --png-name | --png-corners | --tts-url | --sheet-columns | --jobs | --port) return ;;
    -w | -h | -m | -x | -y | -a | -u | -e | -t | -B | -D | --paper-width | --paper-height | --margin | \
      --margin-width | --margin-height | --owner-password | --user-password | --author | --title | --bleed | \
      --back-offset | --define | --cards | --max-data-size | --poll | --min-dpi) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--input --output --include-dirs --paper --paper-width --paper-height --landscape
      --margin --margin-width --margin-height --back --back-reverse --pdf-version --owner-password
      --user-password --author --title --bleed --per-card --back-offset --calibration --define --cards --cut-file
      --owner-password-file --user-password-file --quiet --verbose --strict
      --watch --serve --port --open --help --version --offline --max-data-size --poll
      --png --dpi --png-name --png-bleed --png-corners --tts --tts-url --sheet --sheet-columns --jobs --min-dpi
      --preflight --allow-any-path --embed-fonts' -- "$cur"))
  else
    COMPREPLY=($(compgen -f -X '!*.[xX][mM][lL]' -- "$cur") $(compgen -d -- "$cur"))
  fi
}
complete -o filenames -F _tavroquenel tavroquenel
