# Assembles the element layout table's six sheet files from the module files.
#
#   cmake -DOUT=<dir> -P assemble.cmake <module file>...
#
# Each module file is CSV. A line names the sheet it belongs to in its first
# field, then gives that sheet's columns from C on (Topics from B on):
#
#   Topics,KEY,PREVIOUS,NEXT,TYPE,PARENT,LEFT,TOP,WIDTH,HEIGHT,"TITLE",SECTION
#   Calculators,KEY,"SHEET",LEFT,TOP,WIDTH,HEIGHT
#   Graphics,KEY,FILE,LEFT,TOP,WIDTH,HEIGHT
#   Video,KEY,FILE,LEFT,TOP,WIDTH,HEIGHT
#   Tips,KEY,FILE
#   Sound,KEY,FILE
#
# Lines that are empty or start with # are skipped. The assembler writes the
# heading row, numbers the element rows of each sheet (column B: 1, 2, ...
# in the order the files and lines come) and puts the first and last data
# row into A1 and A2, so that adding a row to one module touches only that
# module's file. A sheet without rows gets A2 = 1 (no data row).
cmake_minimum_required(VERSION 3.21)
if(NOT OUT)
  message(FATAL_ERROR "assemble.cmake: -DOUT=<dir> is missing")
endif()

set(sheets Topics Calculators Graphics Video Tips Sound)
set(file_Topics topics.csv)
set(file_Calculators calculators.csv)
set(file_Graphics graphics.csv)
set(file_Video video.csv)
set(file_Tips tips.csv)
set(file_Sound sound.csv)
set(head_Topics "Current Storyboard,Previous Storyboard,Next Storyboard,Storyboard Type,Parent,Left,Top,Width,Height,Title,Section")
set(head_Calculators "Object ID,Storyboard,Object Name,Left,Top,Width,Height")
set(head_Graphics "Graphic ID,Storyboard,Graphic Name,Left,Top,Width,Height")
set(head_Video "Video ID,Storyboard,Video Name,Left,Top,Width,Height")
set(head_Tips "Tip ID,Storyboard,Name")
set(head_Sound "Sound ID,Storyboard,Name")
foreach(s IN LISTS sheets)
  set(rows_${s} "")
  set(count_${s} 0)
endforeach()

# The module files follow "--" or "-P assemble.cmake" on the command line.
set(files "")
set(take OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  set(arg "${CMAKE_ARGV${i}}")
  if(take)
    list(APPEND files "${arg}")
  elseif(arg MATCHES "assemble\\.cmake$")
    set(take ON)
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "assemble.cmake: no module files given")
endif()

foreach(path IN LISTS files)
  file(READ "${path}" text)
  # CMake's lists split at semicolons and pair brackets: neither may occur.
  string(FIND "${text}" ";" semicolon)
  string(FIND "${text}" "[" open)
  string(FIND "${text}" "]" close)
  if(NOT semicolon EQUAL -1 OR NOT open EQUAL -1 OR NOT close EQUAL -1)
    message(FATAL_ERROR "${path}: a semicolon or a bracket cannot stand in a layout file, not even in a comment")
  endif()
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "" OR stripped MATCHES "^#")
      continue()
    endif()
    string(FIND "${line}" "," comma)
    if(comma EQUAL -1)
      message(FATAL_ERROR "${path}:${n}: a sheet name and its columns are expected")
    endif()
    string(SUBSTRING "${line}" 0 ${comma} sheet)
    math(EXPR rest_at "${comma} + 1")
    string(SUBSTRING "${line}" ${rest_at} -1 rest)
    if(NOT sheet IN_LIST sheets)
      message(FATAL_ERROR "${path}:${n}: unknown sheet '${sheet}' (${sheets})")
    endif()
    math(EXPR count_${sheet} "${count_${sheet}} + 1")
    if(sheet STREQUAL "Topics")
      list(APPEND rows_${sheet} "${rest}")
    else()
      list(APPEND rows_${sheet} "${count_${sheet}},${rest}")
    endif()
  endforeach()
endforeach()

file(MAKE_DIRECTORY "${OUT}")
set(src "# Written by assemble.cmake from the module files: do not edit.\n")
foreach(s IN LISTS sheets)
  math(EXPR last_row "${count_${s}} + 1")
  set(body "2,${head_${s}}\n")
  set(first ON)
  foreach(row IN LISTS rows_${s})
    if(first)
      string(APPEND body "${last_row},${row}\n")
      set(first OFF)
    else()
      string(APPEND body ",${row}\n")
    endif()
  endforeach()
  if(first)
    string(APPEND body "1\n")
  endif()
  file(WRITE "${OUT}/${file_${s}}.new" "${body}")
  file(COPY_FILE "${OUT}/${file_${s}}.new" "${OUT}/${file_${s}}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}/${file_${s}}.new")
  string(APPEND src "sheet ${s}\ncsv ${file_${s}}\n")
endforeach()
file(WRITE "${OUT}/layout.src" "${src}")
