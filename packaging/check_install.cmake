# Installs the build into a scratch prefix and checks what the package tells
# its users: the set-up materials' tables beside the data, the lessons' set-ups,
# the user guide in share/doc/lumora (the README's user sections, not the
# developers' ones), and lumiresult named in the package description.
#   cmake -DBUILD=build -DPREFIX=scratch -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()

foreach(file lumora/materials/water.mix lumora/materials/gos.xfs
             doc/lumora/examples/grid_10to1.json doc/lumora/examples/README.md)
  if(NOT EXISTS "${PREFIX}/share/${file}")
    message(FATAL_ERROR "share/${file} is not installed")
  endif()
endforeach()

set(guide "${PREFIX}/share/doc/lumora/user-guide.md.gz")
if(NOT EXISTS "${guide}")
  message(FATAL_ERROR "${guide} is not installed")
endif()
execute_process(COMMAND gzip -dc "${guide}" OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${guide} is not a gzip file")
endif()
foreach(part "# Lumora\n" "\n## Install\n" "\n## Using the programs\n" "\n### Measuring a result\n"
             "lumiresult --help" "Lumicore-1 --batch")
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the user guide lacks '${part}'")
  endif()
endforeach()
foreach(part "\n## Two commands" "\n## Layout" "\n## Sanitizers" "![")
  string(FIND "${text}" "${part}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the user guide holds '${part}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")

include("${BUILD}/CPackConfig.cmake")
string(FIND "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" "lumiresult" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the package description does not name lumiresult")
endif()
