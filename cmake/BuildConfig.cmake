# Build constants: set with -D at configure time; the defaults match the local stand-in backend.
set(KELVARN_API_BASE "http://127.0.0.1:18080" CACHE STRING "Backend API base address")
set(KELVARN_APP_KEY "5f3a9c1e7b2d4a60" CACHE STRING "Application key (16 lower-case hex digits)")
set(KELVARN_SIGN_SECRET_A "Qm7rTz4Kp" CACHE STRING "Signing secret, first piece (9 characters)")
set(KELVARN_SIGN_SECRET_B "x8Vn2Lw5" CACHE STRING "Signing secret, second piece (8 characters)")
set(KELVARN_WORD_KEY_A "Hs4nRq8ZtB" CACHE STRING "Word-list cipher key, first piece (10 characters)")
set(KELVARN_WORD_KEY_B "Yc2mWv6PxK9dLe" CACHE STRING "Word-list cipher key, second piece (14 characters)")
# Ed25519 public key (Base64 of its 32 raw bytes) that signs release archives. The default is the
# development key whose private half signs the stand-in backend's release.
set(KELVARN_UPDATE_PUBLIC_KEY "6DRn9z/gf98e4TpoUzATbZfCIY7MZQWVPskgtTuFwqY=" CACHE STRING
    "Public key of release archive signatures (Base64 of the raw Ed25519 key)")
set(KELVARN_URL_HELP "http://127.0.0.1:18080/web/help" CACHE STRING "Help page")
set(KELVARN_URL_AGREEMENT "http://127.0.0.1:18080/web/agreement" CACHE STRING "User agreement")
set(KELVARN_URL_PRIVACY "http://127.0.0.1:18080/web/privacy" CACHE STRING "Privacy policy")
set(KELVARN_URL_REGISTER "http://127.0.0.1:18080/web/register" CACHE STRING "Registration page")
set(KELVARN_URL_MARKET "http://127.0.0.1:18080/web/market" CACHE STRING "Fixed-price market")
set(KELVARN_URL_BACKORDER "http://127.0.0.1:18080/web/backorder" CACHE STRING "Backorder page")
set(KELVARN_URL_WHOIS_PAGE "http://127.0.0.1:18080/web/whois?domain=" CACHE STRING
    "WHOIS web page; the domain is appended")

function(kelvarn_check_length name length)
    string(LENGTH "${${name}}" actual)
    if(NOT actual EQUAL length)
        message(FATAL_ERROR "${name} must be ${length} characters long, not ${actual}")
    endif()
endfunction()
kelvarn_check_length(KELVARN_APP_KEY 16)
kelvarn_check_length(KELVARN_SIGN_SECRET_A 9)
kelvarn_check_length(KELVARN_SIGN_SECRET_B 8)
kelvarn_check_length(KELVARN_WORD_KEY_A 10)
kelvarn_check_length(KELVARN_WORD_KEY_B 14)
if(NOT KELVARN_APP_KEY MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "KELVARN_APP_KEY must be lower-case hexadecimal digits")
endif()

kelvarn_check_length(KELVARN_UPDATE_PUBLIC_KEY 44)
if(NOT KELVARN_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=$")
    message(FATAL_ERROR "KELVARN_UPDATE_PUBLIC_KEY must be the Base64 text of a 32-byte key")
endif()

# A release talks to the real backend only: over https, with the operator's own secrets, and
# without the environment override that points developer builds at the stand-in.
option(KELVARN_RELEASE
    "Build a release (https backend, no development secrets or overrides); implied by Release" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/BuildConfigRelease.cmake)
if(KELVARN_RELEASE OR CMAKE_BUILD_TYPE STREQUAL "Release")
    kelvarn_check_release_constants()
    set(KELVARN_RELEASE_BUILD true)
else()
    set(KELVARN_RELEASE_BUILD false)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ProductIdentity.cmake)
set(KELVARN_API_VERSION "S40003")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConfig.h.in
    ${CMAKE_BINARY_DIR}/generated/BuildConfig.h @ONLY)
