# Sourced by run.sh and scripts/play.sh. Command substitution drops every newline that ends a
# command's output, so a path ending in one ("G<newline>", a name Linux allows) would lose it.
# whole_output VARIABLE COMMAND...: the variable takes the command's output less the one newline
# that ends it; the command's status is kept (under "set -e" a failure ends the script).
whole_output() {
  local -n whole_output_to="$1"
  shift
  whole_output_to="$("$@" && echo x)" || return
  whole_output_to="${whole_output_to%$'\n'x}"
}
