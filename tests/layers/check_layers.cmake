# Runs ombrix_find_link_cycle over small graphs and fails when it misses a cycle or finds one that is
# not there. Each case: a name, the links as "node=link,link" entries, the expected cycle ("" none).
cmake_minimum_required(VERSION 3.21)
include(${LAYER_CHECK})

function(check name links expected)
  set(nodes "")
  foreach(entry IN LISTS links)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 node)
    list(APPEND nodes ${node})
    set(OMBRIX_LINKS_${node} "")
    list(LENGTH parts n)
    if(n GREATER 1)
      list(GET parts 1 targets)
      string(REPLACE "," ";" targets "${targets}")
      set(OMBRIX_LINKS_${node} ${targets})
    endif()
  endforeach()
  ombrix_find_link_cycle(cycle ${nodes})
  if(NOT "${cycle}" STREQUAL "${expected}")
    message(SEND_ERROR "${name}: found [${cycle}], expected [${expected}]")
  else()
    message(STATUS "${name}: ok [${cycle}]")
  endif()
endfunction()

# A diamond and a chain: no cycle, although two paths reach the same library.
check("diamond" "app=ui,logic;ui=core,platform;logic=core;core=platform;platform" "")
# Links to libraries outside the graph (Qt) are ignored.
check("outside links" "a=Qt6::Core,b;b=Qt6::Gui" "")
# Two libraries linking each other.
check("pair" "persons=editing,core;editing=persons;core" "persons;editing;persons")
# A longer loop behind an acyclic start.
check("loop of three" "top=x;x=y;y=z;z=x" "x;y;z;x")
# A library linking itself.
check("self" "a=a" "a;a")
# The cycle is found whatever node the walk starts from.
check("late start" "a;b;c=d;d=c" "c;d;c")

# The folder check over a source tree: each entry "folder/file=text" is written under WORK_DIR/<name>;
# the expected circle and the files behind its steps ("" none).
function(check_tree name entries expected expected_files)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} path)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
  ombrix_find_folder_cycle(cycle files ${root})
  if(NOT "${cycle}" STREQUAL "${expected}" OR NOT "${files}" STREQUAL "${expected_files}")
    message(SEND_ERROR "${name}: found [${cycle}] by [${files}], expected [${expected}] by [${expected_files}]")
  else()
    message(STATUS "${name}: ok [${cycle}] [${files}]")
  endif()
endfunction()

# Layers that point down: includes of the folder itself, of system headers, of files beside the
# source, commented-out lines and includes of names that are no folder do not count.
check_tree("folders downward"
  [[app/main.cpp=#include "views/View.h"|#include "core/Board.h";views/View.h=#pragma once|#include "core/Board.h"|#include <QString>|#include "views/Other.h";views/deep/Cell.cpp=#include "Cell.h"|// #include "app/main.h"|#include "ui_Cell.h";core/Board.h=#pragma once|#include "platform/X.h"|/* #include "views/View.h" */]]
  "" "")
# Two folders through a source in a sub-folder (editing/ holds a file of its own, so it counts whole);
# the circle names the file behind each step.
check_tree("folders in a circle"
  [[core/Board.h=#pragma once;editing/CMakeLists.txt=add_subdirectory(table);persons/Grid.h=#include "core/Board.h"|#include "editing/sort/Keys.h";editing/table/Rows.cpp=#  include "persons/Grid.h";editing/sort/Keys.h=#include "core/Board.h"]]
  "editing;persons;editing" "editing/table/Rows.cpp;persons/Grid.h")
# Three folders (the PDF dialog, its layouts and their furniture), behind a folder outside the circle.
check_tree("three folders in a circle"
  [[app/a.cpp=#include "dialog/d.h";dialog/d.cpp=#include "layouts/l.h";layouts/l.h=#include "furniture/f.h";furniture/f.h=#include "dialog/s.h"]]
  "dialog;layouts;furniture;dialog" "dialog/d.cpp;layouts/l.h;furniture/f.h")
# A folder holding only folders groups them: each folder under it counts on its own, so a circle between
# two of them is found, and a folder with files of its own counts whole, sub-folders included.
check_tree("grouped folders in a circle"
  [[outputs/pdf/writer/W.cpp=#include "outputs/pdf/layouts/L.h";outputs/pdf/layouts/L.h=#include "outputs/toolkit/canvas/C.h";outputs/toolkit/T.h=#pragma once;outputs/toolkit/canvas/C.h=#include "outputs/pdf/writer/W.h"]]
  "outputs/pdf/layouts;outputs/toolkit;outputs/pdf/writer;outputs/pdf/layouts"
  "outputs/pdf/layouts/L.h;outputs/toolkit/canvas/C.h;outputs/pdf/writer/W.cpp")
check_tree("grouped folders downward"
  [[outputs/pdf/layouts/L.cpp=#include "outputs/pdf/writer/W.h"|#include "core/B.h";outputs/pdf/writer/W.h=#include "core/B.h";core/B.h=#pragma once;app/M.cpp=#include "outputs/pdf/layouts/L.h"]]
  "" "")
# A group counts whole against the folders beside it: a folder under outputs/ standing on mail/ while
# mail/ stands on another folder under outputs/ is a circle, although no two folders close it alone.
check_tree("group folder in a circle"
  [[outputs/pdf/export/E.cpp=#include "mail/M.h";outputs/tabs/forms/C.h=#pragma once;mail/M.h=#pragma once;mail/forms/F.cpp=#include "outputs/tabs/forms/C.h";core/B.h=#pragma once]]
  "mail;outputs;mail" "mail/forms/F.cpp;outputs/pdf/export/E.cpp")
