#!/bin/bash
# Prints every loss record of a valgrind memcheck log whose allocation passes
# through the program's own source files, and fails if there is any. The log
# must come from valgrind run with --fullpath-after=SOURCE_DIR/, so that
# frames in the project's own files name them from the top of the checkout
# (ui/about_panel.cpp:42); frames elsewhere (Qt, the system) keep their
# base names.
#
#   own_leaks.sh LOG
set -u
if [ $# -ne 1 ]; then
    echo "usage: $0 LOG" >&2
    exit 2
fi
# A loss record is a block of lines from "are definitely/indirectly lost" to
# the next blank line.
awk '/are (definitely|indirectly) lost/ { block = $0; inblock = 1; next }
     inblock && /^==[0-9]+== *$/ { if (block ~ /\((race|ui|tests|bench)\/[^:)]+:[0-9]+\)/) { print block; n++ } inblock = 0; next }
     inblock { block = block "\n" $0 }
     END { exit n > 0 }' "$1"
