#!/bin/sh
# The package's strip: what Debian's dh_strip does to a program, its
# debugging symbols and the compiler's .comment and .note sections removed.
exec strip --remove-section=.comment --remove-section=.note "$@"
