# Turns the glyph order file of the interface art (one UTF-8 line) into the
# header that the font manager compiles in, so that the order of the glyph
# pictures and the order the code looks characters up in have one source.
#   cmake -DINPUT=<glyph_order.txt> -DOUTPUT=<header> -P glyph_order_header.cmake
file(READ "${INPUT}" hex HEX)
# The line's end is not part of the order.
string(REGEX REPLACE "(0d)?0a$" "" hex "${hex}")
string(LENGTH "${hex}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "${INPUT} holds no glyph order")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
# A hex escape swallows every hex digit after it, so each byte is a string
# of its own; the compiler joins them.
string(REPLACE "\\x" "\" \"\\x" escaped "${escaped}")
file(WRITE "${OUTPUT}.tmp"
"// Made by the build from assets/art/ui/glyph_order.txt; edit that file.
#pragma once

static const char kAppGlyphOrder[] = \"${escaped}\";
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
