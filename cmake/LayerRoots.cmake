# Each layer of the program is a library whose include root holds only its own
# folder, under the name the code includes it by ("engine/...", "windows/...").
# A layer passes on its root, and those of the layers it uses, to whatever
# links it: a header of a layer above is not found, so an include that reaches
# up a layer fails to compile. The roots are folders of links in the build
# tree, one per layer.

# Gives TARGET the root in which FOLDER is seen as LAYER/.
function(vesprel_layer_root target layer folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Gives TARGET a root NAME that holds only the HEADERS named (paths from the
# calling folder), seen by their own names: for a layer whose files share a
# folder with the layer above.
function(vesprel_header_root target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(header IN LISTS arg_HEADERS)
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${header_name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
