# qx_data_tree(<target> <sources> <tree> <tool>)
#   Writes the data tree of <sources> (its fsroot/ files and gen/ JSON
#   descriptions) into <tree>: one command per output, depending on its
#   source, the "inputs" its description names and <tool> (the datatree target or program), so that a rebuild
#   runs no writer and a changed source rebuilds only its output.
function(qx_data_tree target sources tree tool)
  file(GLOB_RECURSE copied CONFIGURE_DEPENDS RELATIVE ${sources}/fsroot ${sources}/fsroot/*)
  file(GLOB_RECURSE described CONFIGURE_DEPENDS RELATIVE ${sources}/gen ${sources}/gen/*.json)
  list(SORT copied)
  list(SORT described)
  set(pairs)
  foreach(output IN LISTS copied)
    list(APPEND pairs "${output}|fsroot/${output}")
  endforeach()
  foreach(description IN LISTS described)
    string(REGEX REPLACE "\\.json$" "" output ${description})
    list(APPEND pairs "${output}|gen/${description}")
  endforeach()
  set(outputs)
  foreach(pair IN LISTS pairs)
    string(REPLACE "|" ";" parts ${pair})
    list(GET parts 0 output)
    list(GET parts 1 source)
    # A description's "inputs" name further sources of its output.
    set(inputs)
    if(source MATCHES "^gen/")
      file(READ ${sources}/${source} description)
      string(JSON count ERROR_VARIABLE none LENGTH "${description}" inputs)
      if(NOT none AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
          string(JSON input GET "${description}" inputs ${i})
          list(APPEND inputs ${sources}/${input})
        endforeach()
      endif()
    endif()
    add_custom_command(
      OUTPUT ${tree}/${output}
      COMMAND ${tool} ${sources} ${tree} ${output}
      DEPENDS ${sources}/${source} ${inputs} ${tool}
      COMMENT "Data ${output}"
      VERBATIM)
    list(APPEND outputs ${tree}/${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
