# Who and what the program says it is: the version the About texts, the user agent and the update
# check use, and the maker's lines that the Windows version block carries. Read by the main build
# and by the standalone build of the Windows host pieces, so both say the same.
set(KELVARN_VERSION_TEXT "4.0.3")
set(KELVARN_VERSION_CODE 403)
set(KELVARN_COMPANY_NAME "Kelvarn" CACHE STRING "The maker's company name")
set(KELVARN_COPYRIGHT "Copyright (C) 2026 Kelvarn" CACHE STRING "The maker's copyright line")
