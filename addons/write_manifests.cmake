# Writes the web clipper's native-messaging manifests where the browsers look for system-wide
# hosts, each naming the installed ClipperRelay; run at install time, when the prefix is known.
# A system installation (prefix /usr) uses the browsers' own folders, which lie partly in /etc
# (the one of the browser installed below /opt, /etc/opt, is no package's of the system);
# any other prefix gets the same folders below itself, where it harms nothing.
# In: HOST (the host's name), CHROME_ORIGINS and FIREFOX_EXTENSIONS (lists), BIN (the folder of
# programs below the prefix).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(configuration "")
else()
  set(configuration "${CMAKE_INSTALL_PREFIX}")
endif()
set(program "${CMAKE_INSTALL_PREFIX}/${BIN}/ClipperRelay")

function(write_manifest folder key entries)
  set(list "")
  foreach(entry IN LISTS entries)
    if(list)
      string(APPEND list ", ")
    endif()
    string(APPEND list "\"${entry}\"")
  endforeach()
  set(file "$ENV{DESTDIR}${folder}/${HOST}.json")
  file(WRITE "${file}" "{\n"
                       "    \"name\": \"${HOST}\",\n"
                       "    \"description\": \"Kestrin web clipper\",\n"
                       "    \"path\": \"${program}\",\n"
                       "    \"type\": \"stdio\",\n"
                       "    \"${key}\": [${list}]\n"
                       "}\n")
  message(STATUS "Installing: ${file}")
endfunction()

write_manifest("${configuration}/etc/chromium/native-messaging-hosts" allowed_origins
               "${CHROME_ORIGINS}")
write_manifest("${CMAKE_INSTALL_PREFIX}/lib/mozilla/native-messaging-hosts" allowed_extensions
               "${FIREFOX_EXTENSIONS}")
