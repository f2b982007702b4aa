# Writes OUT: a resource manifest whose <strings> holds the <language>
# element of every file in LANGUAGES, without their XML declarations.
set(body "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database name=\"QzmtText\" type=\"VRES\" creator=\"Qzmt\">\n<strings>\n")
foreach(f ${LANGUAGES})
  file(READ ${f} text)
  string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" text "${text}")
  string(APPEND body "${text}\n")
endforeach()
string(APPEND body "</strings>\n</database>\n")
file(WRITE ${OUT}.tmp "${body}")
file(RENAME ${OUT}.tmp ${OUT})
