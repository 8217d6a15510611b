# The checks a release build makes of its build constants. The development defaults match the
# local stand-in backend and are public, so a release that kept one would be open to anybody.
set(KELVARN_DEVELOPMENT_CONSTANTS
    KELVARN_APP_KEY "5f3a9c1e7b2d4a60"
    KELVARN_SIGN_SECRET_A "Qm7rTz4Kp"
    KELVARN_SIGN_SECRET_B "x8Vn2Lw5"
    KELVARN_WORD_KEY_A "Hs4nRq8ZtB"
    KELVARN_WORD_KEY_B "Yc2mWv6PxK9dLe"
    KELVARN_UPDATE_PUBLIC_KEY "6DRn9z/gf98e4TpoUzATbZfCIY7MZQWVPskgtTuFwqY=")

function(kelvarn_check_release_constants)
    set(problems "")
    if(NOT KELVARN_API_BASE MATCHES "^https://[^/]+")
        list(APPEND problems "KELVARN_API_BASE must be an https address, not \"${KELVARN_API_BASE}\"")
    endif()
    set(pairs ${KELVARN_DEVELOPMENT_CONSTANTS})
    while(pairs)
        list(POP_FRONT pairs name placeholder)
        if("${${name}}" STREQUAL "${placeholder}")
            list(APPEND problems "${name} still holds the development placeholder")
        endif()
    endwhile()
    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "A release build needs the real backend's constants "
                            "(-DKELVARN_RELEASE=OFF for a developer build):\n  ${text}")
    endif()
endfunction()
