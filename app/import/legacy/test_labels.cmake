# Read by CTest after the discovered tests: they carry both labels.
if(KestrinAppImportLegacyTests_TESTS)
  set_tests_properties(${KestrinAppImportLegacyTests_TESTS} PROPERTIES LABELS "import;legacy")
endif()
