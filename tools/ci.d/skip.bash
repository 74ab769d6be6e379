# Sourced by tools/test-all.sh and by the steps beside it (not a step itself:
# not *.sh). A step that cannot run on this machine ends with
#   skip_step REASON
# which prints "skipped: REASON" and exits with MV_SKIPPED; tools/test-all.sh
# counts that as skipped, never as passed.
MV_SKIPPED=77

skip_step() {
  echo "skipped: $*"
  exit "$MV_SKIPPED"
}
