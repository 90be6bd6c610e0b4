# vq_embed_files(<out.cpp> <symbol> <base dir> <files...>)
# Generates a C++ source holding the files' bytes as an array of
# { relative name, data, size } entries named <symbol> with <symbol>_count.
set(VQ_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_script.cmake)
function(vq_embed_files out_cpp symbol base_dir)
  set(files ${ARGN})
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out_cpp} -DSYMBOL=${symbol} -DBASE=${base_dir} "-DFILES=${files_arg}"
            -P ${VQ_EMBED_SCRIPT}
    DEPENDS ${files} ${VQ_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
endfunction()
