# Warnings as an interface target, so every target of the project opts in with one link.
# -Wconversion and -Wsign-conversion stay off: the code casts explicitly where it converts, and
# with them on, Qt's mix of int and qsizetype in its own API floods the output with warnings that
# say nothing about this project.
add_library(lumatip_warnings INTERFACE)
target_compile_options(lumatip_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual>)
