# Warnings as an interface target, so every target of the project opts in with one link.
# -Wconversion and -Wsign-conversion are on: the code casts explicitly where it converts, and
# builds without a warning from them.
add_library(lumatip_warnings INTERFACE)
target_compile_options(lumatip_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion>)
