# Targets of plain C++ (or C), without Qt: the toolkit's code generators (moc, uic, rcc), on
# for the whole tree, have nothing to scan in them.
function(pigmora_plain_library name)
  add_library(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

function(pigmora_plain_executable name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
