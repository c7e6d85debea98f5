# One place for the flags every target of ours gets: warnings always,
# sanitizers when SORTIERSTATISTIK_SANITIZE is on, and libFuzzer's coverage with them when
# SORTIERSTATISTIK_FUZZ is on.
function(sortierstatistik_configure_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(SORTIERSTATISTIK_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(SORTIERSTATISTIK_FUZZ)
        target_compile_options(${target} PRIVATE
            -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
            -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
