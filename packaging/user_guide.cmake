# Makes the installed user guide from the README: its title and introduction
# and the sections named in SECTIONS (separated by "|"), each up to the next
# "## " heading, without the pictures (they stay in the source tree).
#   cmake -DREADME=README.md "-DSECTIONS=Install|Using the programs" -DOUTPUT=guide.md -P user_guide.cmake
string(REPLACE "|" ";" SECTIONS "${SECTIONS}")
file(READ "${README}" text)
string(FIND "${text}" "\n## " first)
string(SUBSTRING "${text}" 0 ${first} guide)
foreach(title IN LISTS SECTIONS)
  string(FIND "${text}" "\n## ${title}\n" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "${README} has no section '## ${title}' for the user guide")
  endif()
  math(EXPR begin "${begin} + 1")
  string(SUBSTRING "${text}" ${begin} -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} section)
  string(APPEND guide "\n${section}")
endforeach()
string(REGEX REPLACE "\n!\\[[^\n]*\\]\\([^\n]*\\)\n" "\n" guide "${guide}")
string(REGEX REPLACE "\n\n\n+" "\n\n" guide "${guide}")
string(STRIP "${guide}" guide)
file(WRITE "${OUTPUT}" "${guide}\n")
