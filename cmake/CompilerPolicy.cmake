# One target carries the compiler policy; every project target links it.
add_library(kelvarn_policy INTERFACE)
target_compile_features(kelvarn_policy INTERFACE cxx_std_20)
if(MSVC)
    # Sources are UTF-8 (Chinese texts); without /utf-8 MSVC reads them in the system code page.
    target_compile_options(kelvarn_policy INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
else()
    target_compile_options(kelvarn_policy INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast)
endif()
target_compile_definitions(kelvarn_policy INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
if(KELVARN_WERROR)
    target_compile_options(kelvarn_policy INTERFACE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()

set(KELVARN_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(KELVARN_SANITIZE)
    target_compile_options(kelvarn_policy INTERFACE
        -fsanitize=${KELVARN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(kelvarn_policy INTERFACE -fsanitize=${KELVARN_SANITIZE})
endif()
