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
