# Sourced by the scripts: puts the project's own tools (.tools/bin, where setup-deps.sh puts a
# Node when the system's is too old) first on PATH, for this script and what it starts.
lumevrin_tools_bin="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/.tools/bin"
case ":$PATH:" in
  *":$lumevrin_tools_bin:"*) ;;
  *) export PATH="$lumevrin_tools_bin:$PATH" ;;
esac
