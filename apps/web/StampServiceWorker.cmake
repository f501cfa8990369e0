# Writes SITE/service-worker.js from TEMPLATE with the list of FILES it keeps and a hash of
# their bytes, so the worker changes exactly when anything it keeps does.
#   cmake -DSITE=DIR -DTEMPLATE=FILE "-DFILES=a;b;c" -P StampServiceWorker.cmake
set(hashes "")
set(kept "")
foreach(name IN LISTS FILES)
    if(NOT EXISTS "${SITE}/${name}")
        message(FATAL_ERROR "the page's ${name} is missing in ${SITE}")
    endif()
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND hashes "${name} ${hash}\n")
    string(APPEND kept "  './${name}',\n")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING "${build_hash}" 0 16 PRINCESS_BUILD_HASH)
set(PRINCESS_KEPT_FILES "${kept}")
configure_file("${TEMPLATE}" "${SITE}/service-worker.js" @ONLY)
