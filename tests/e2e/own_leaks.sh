#!/bin/bash
# Prints every loss record of a valgrind memcheck log whose memory the
# program's own code allocated, and fails if there is any. The log must come
# from valgrind run with --fullpath-after=SOURCE_DIR/, so that frames in the
# project's own files name them from the top of the checkout
# (ui/about_panel.cpp:42); frames elsewhere (Qt, the system) keep their base
# names.
#
# What allocated a block is the frame that called the allocator: the first
# below it in the stack, with everything inlined there (valgrind lists inlined
# calls as frames of the same address: a Qt template expanded in our code is
# our code). Our code further down the stack does not make a block ours: Qt
# starts threads and objects of its own from our calls (setAccessibleName()
# brings up the screen readers' D-Bus connection and its thread), and frees or
# keeps them as it sees fit. What we allocate and lose still holds those: they
# are lost with it, and it is reported.
#
#   own_leaks.sh LOG
set -u
if [ $# -ne 1 ]; then
    echo "usage: $0 LOG" >&2
    exit 2
fi
# A loss record is a block of lines from "are definitely/indirectly lost" to
# the next blank line; its "at" line is the allocator, its first "by" lines
# of one address the caller.
awk '/are (definitely|indirectly) lost/ { block = $0; inblock = 1; caller = ""; done = 0; own = 0; next }
     inblock && /^==[0-9]+== *$/ { if (own) { print block; n++ } inblock = 0; next }
     inblock {
         block = block "\n" $0
         if (done || $2 != "by") next
         if (caller == "") caller = $3
         if ($3 != caller) { done = 1; next }
         if ($0 ~ /\((race|ui|tests|bench)\/[^:)]+:[0-9]+\)$/) own = 1
     }
     END { exit n > 0 }' "$1"
