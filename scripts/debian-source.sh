# shellcheck shell=bash
# Sourced by the scripts that build libraries from Debian's source packages (web-libs.sh,
# mixer-lib.sh); the caller defines say and die.

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# install_missing PACKAGE...: installs those of Debian's packages that are not installed.
install_missing() {
  local p missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}
#
# fetch_debian_sources DIR LOG NAME=VERSION...: unpacks each source package into DIR/src
# (DIR/src/NAME-UPSTREAM_VERSION), with apt's output in LOG. Apt runs on a private
# configuration in DIR/apt whose deb-src lines name the Debian suites that the system's own
# sources use: the system's apt configuration stays untouched. Stops with a clear message when
# Debian's registry no longer has a pinned version. DIR must be a folder apt's download user
# can reach (a fresh mktemp -d).
fetch_debian_sources() {
  local dir=$1 log=$2 s name version have
  shift 2
  local apt_dir="$dir/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/src"
  [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1 && chown _apt "$dir" "$dir/src"
  debian_suites() {
    # shellcheck disable=SC2016 # apt's own placeholders
    apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' |
      awk '$1 == "deb" && $5 == "Debian" { print "deb-src", $2, $3, $4 }' | sort -u
  }
  debian_suites >"$apt_dir/sources.list"
  if [ ! -s "$apt_dir/sources.list" ]; then
    # The system's package lists tell each source's origin; fetch them once if there are none.
    $sudo apt-get update -qq
    debian_suites >"$apt_dir/sources.list"
  fi
  [ -s "$apt_dir/sources.list" ] || die "the system's apt sources name no Debian suite"
  local apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt_opts[@]}" update -qq
  for s in "$@"; do
    name=${s%%=*}
    version=${s#*=}
    have=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" 2>/dev/null |
      sed -n 's/^Version: //p' | sort -u)
    if ! grep -qxF "$version" <<<"$have"; then
      die "Debian's registry no longer has source $name $version (it has: $(tr '\n' ' ' <<<"$have"))." \
        "Pin a version it has in ${BASH_SOURCE[1]##*/}."
    fi
  done
  say "fetching $*"
  (cd "$dir/src" && apt-get "${apt_opts[@]}" source -qq "$@") >"$log" 2>&1 ||
    die "apt-get source failed: see $log"
}
