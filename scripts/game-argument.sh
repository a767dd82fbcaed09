# The arguments of run.sh and scripts/play.sh, sourced by both with their own arguments once
# their usage() is defined: "--help" or "-h" alone prints the usage and ends; an unknown option
# or a second argument (after "--help" too) prints it on stderr and ends with status 1 (a game
# folder is one path); "--" lets a folder whose name begins with "-" through. game_arg: the game
# folder given, or empty.
case "${1:-}" in
  -h | --help)
    # With more after it the second-argument check below refuses it.
    if [ $# -eq 1 ]; then
      usage
      exit 0
    fi
    ;;
  --) shift ;;
  -?*)
    echo "Unknown option: $1" >&2
    usage >&2
    exit 1
    ;;
esac
if [ $# -gt 1 ]; then
  echo "One game folder at most, not $#: $*" >&2
  usage >&2
  exit 1
fi
game_arg="${1:-}"
