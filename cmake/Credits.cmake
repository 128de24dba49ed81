# The credits page's particulars (who wrote the program, the rights notice, the
# creator's biodata and contacts) belong to whoever builds it, so they are build
# settings. The defaults name nobody.

set(PASTIMES_CREDITS_AUTHORSHIP_LINE1 "This program is written solely by Anonymous, its one and only"
    CACHE STRING "Credits: first line of the authorship paragraph")
set(PASTIMES_CREDITS_AUTHORSHIP_LINE2 "developer, at the age of 18, in the year 2010."
    CACHE STRING "Credits: second line of the authorship paragraph")
set(PASTIMES_CREDITS_RIGHTS "Copyright (C) 2010 Anonymous. All rights reserved."
    CACHE STRING "Credits: the rights notice, one line naming the year and the creator")
set(PASTIMES_CREATOR_NAME "Anonymous" CACHE STRING "Biodata: the creator's name")
set(PASTIMES_CREATOR_BIRTH_DATE "1st January 1992"
    CACHE STRING "Biodata: the creator's date of birth")
set(PASTIMES_CREATOR_BIRTH_PLACE "Example Town"
    CACHE STRING "Biodata: the creator's place of birth")
set(PASTIMES_CREATOR_UNIVERSITY "Example University, Example City"
    CACHE STRING "Biodata: the creator's university and where it is")
set(PASTIMES_CREATOR_COURSE "Computer Science" CACHE STRING "Biodata: the creator's course")
set(PASTIMES_CREATOR_YEAR "First year" CACHE STRING "Biodata: the creator's year of study")
set(PASTIMES_CREATOR_EMAIL "creator@example.com" CACHE STRING "Contacts: e-mail address")
set(PASTIMES_CREATOR_FACEBOOK_EMAIL "creator.facebook@example.com"
    CACHE STRING "Contacts: Facebook e-mail address")
set(PASTIMES_CREATOR_MSN_EMAIL "creator.msn@example.com"
    CACHE STRING "Contacts: MSN e-mail address")
set(PASTIMES_CREATOR_BLOG "http://blog.example.org/" CACHE STRING "Contacts: blog address")

# pastimes_cxx_literal(out value): value as the inside of a C++ string literal.
# Backslashes and quotes are escaped, and every control character becomes a
# three-digit octal escape, which no following digit can extend.
function(pastimes_cxx_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} character)
    math(EXPR high "${code} / 64")
    math(EXPR middle "(${code} / 8) % 8")
    math(EXPR low "${code} % 8")
    string(REPLACE "${character}" "\\${high}${middle}${low}" value "${value}")
  endforeach()
  string(ASCII 127 character)
  string(REPLACE "${character}" "\\177" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(setting IN ITEMS
    CREDITS_AUTHORSHIP_LINE1 CREDITS_AUTHORSHIP_LINE2 CREDITS_RIGHTS
    CREATOR_NAME CREATOR_BIRTH_DATE CREATOR_BIRTH_PLACE CREATOR_UNIVERSITY CREATOR_COURSE
    CREATOR_YEAR CREATOR_EMAIL CREATOR_FACEBOOK_EMAIL CREATOR_MSN_EMAIL CREATOR_BLOG)
  pastimes_cxx_literal(PASTIMES_LITERAL_${setting} "${PASTIMES_${setting}}")
endforeach()

set(PASTIMES_CREDITS_INCLUDE_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/credits_particulars.h.in"
               "${PASTIMES_CREDITS_INCLUDE_DIR}/credits/particulars.h" @ONLY)
