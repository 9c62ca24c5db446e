/* The test plug-in: a library written against the contract header alone, as an outside author
 * would. What it says of itself depends on words in its own file name ("refuse": GetPluginInfo
 * answers 0; "ansi": legacy-code-page texts; "none": neither imports nor exports; "sections":
 * Kind 2; "nofile": no file extension; "rtf": RTF content). What an import session delivers is
 * chosen by the environment variable KESTRIN_TEST_PLUGIN_SCENARIO ("normal" when unset, "cancel",
 * "empty", "oversize", "foreign", "columnsfail"; "decline" refuses either session at its start).
 * Every call is appended to the file named by KESTRIN_TEST_PLUGIN_LOG, one line each; an export
 * writes one line per document to its target. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "import/plugins/plugin_contract.h"

/* Keeps the functions visible to dlsym even when the library is built with hidden symbols. */
#define EXPORTED __attribute__((visibility("default")))

/* Session state lives in the library itself, so it serves one import and one export session at a
   time. BeginImportSession resets both counters. */
static int document_index;
static int column_index;
static FILE* export_file;

/* Asks the loader which file contains this very function. Only the part after the last "/" counts,
   so words in folder names have no effect. */
static const char* own_name(void) {
  Dl_info info;
  if (dladdr((void*)&own_name, &info) == 0 || info.dli_fname == NULL) return "";
  const char* slash = strrchr(info.dli_fname, '/');
  return slash != NULL ? slash + 1 : info.dli_fname;
}

/* A plain substring test, so words combine: a file name with both "ansi" and "rtf" switches on
   both. */
static int named(const char* word) { return strstr(own_name(), word) != NULL; }

static const char* scenario(void) {
  const char* value = getenv("KESTRIN_TEST_PLUGIN_SCENARIO");
  return value != NULL && value[0] != '\0' ? value : "normal";
}

/* The format must take a string and then a long, in that order; callers without a text pass "".
   The file is opened and closed for each line, so the log is complete even if the library is
   unloaded between calls. */
static void log_line(const char* format, const char* text, long number) {
  const char* path = getenv("KESTRIN_TEST_PLUGIN_LOG");
  if (path == NULL || path[0] == '\0') return;
  FILE* file = fopen(path, "a");
  if (file == NULL) return;
  fprintf(file, format, text, number);
  fputc('\n', file);
  fclose(file);
}

/* Cuts the text to size - 1 bytes and ends it with zero; size must be at least 1. */
static void copy(char* field, size_t size, const char* text) {
  size_t length = strlen(text);
  if (length > size - 1) length = size - 1;
  memcpy(field, text, length);
  field[length] = '\0';
}
/* The field must be a real array: for a pointer, sizeof would give the pointer's size. */
#define SET(field, text) copy((field), sizeof(field), (text))

EXPORTED int32_t GetPluginInfo(KestrinPluginInformation* information) {
  log_line("GetPluginInfo %s %ld", own_name(), information->Kind);
  /* Leaves before anything is written, so the caller's record stays as it was handed in. */
  if (named("refuse")) return 0;
  SET(information->Version, "1.2.3");
  /* A lone E9 byte followed by a space is not valid UTF-8, so this name comes out right only if it
     is read in a legacy code page. */
  SET(information->Name, named("ansi") ? "Test Caf\xE9 Import" : "Test Import");
  SET(information->Description, "Imports and exports\r\ntest documents.");
  SET(information->Author, "The test author");
  SET(information->Copyright, "(c) nobody");
  /* "none" wins over "ansi". The 2 still means the plug-in imports, but not with UTF-8 texts,
     which need exactly 1. */
  information->ImportInterface = named("none") ? 0 : named("ansi") ? 2 : 1;
  information->ExportInterface = named("none") ? 0 : 1;
  information->ImportContentFormat = named("rtf") ? 1 : 0;
  information->ExportContentFormat = named("rtf") ? 1 : 0;
  if (!named("nofile")) {
    SET(information->FileExtension, ".tpx");
    SET(information->FileTypeDescription, "Test Plugin Files");
  }
  /* Otherwise Kind keeps the value the caller put in the record. */
  if (named("sections")) information->Kind = 2;
  return 1;
}

EXPORTED void ConfigurePlugin(uintptr_t parent, void* module) {
  log_line("ConfigurePlugin %s %ld", module != NULL ? "module" : "null", parent != 0 ? 1 : 0);
}

EXPORTED int32_t BeginImportSession(const char* path, uintptr_t parent, void* module) {
  (void)parent;
  document_index = 0;
  column_index = 0;
  /* Logged before the answer, so a declined session also leaves its line. */
  log_line("BeginImportSession %s %ld", path, module != NULL ? 1 : 0);
  return strcmp(scenario(), "decline") == 0 ? 0 : 1;
}

EXPORTED int32_t GetAvailableCustomColumns(int32_t count, KestrinPluginColumnInfo* columns,
                                           int32_t reserved) {
  (void)reserved;
  /* The first column is read only when there is one; with a count of 0 the array is not touched. */
  log_line("GetAvailableCustomColumns %s %ld", count > 0 ? columns[0].Name : "", count);
  return strcmp(scenario(), "columnsfail") == 0 ? 0 : 1;
}

EXPORTED int32_t ImportCustomColumn(KestrinPluginColumnInfo* column) {
  log_line("ImportCustomColumn %s %ld", "", column->Width);
  /* Each call moves on by one: four columns are delivered and the fifth call answers 0. The spaces
     in " owner " show whether the reader trims names. */
  switch (column_index++) {
    case 0:
      SET(column->Name, "Status");
      column->Type = 0;
      return 1;
    case 1:
      SET(column->Name, " owner ");
      column->Type = 0;
      return 1;
    case 2:
      SET(column->Name, "Review");
      column->Type = 6;
      return 1;
    case 3:
      SET(column->Name, "Stage");
      column->Type = 4;
      SET(column->Values, "New\r\nDone\r\n");
      return 1;
    default:
      return 0;
  }
}

static void put_content(KestrinPluginDocument* document, KestrinAllocatePluginBuffer allocate,
                        const char* text) {
  /* A refused request leaves the content as it was. The text is copied without its zero byte,
     since ContentSize carries the length. */
  if (allocate(document, 1, (int32_t)strlen(text)) == 1)
    memcpy(document->Content, text, strlen(text));
}

static int32_t normal_document(KestrinPluginDocument* document,
                               KestrinAllocatePluginBuffer allocate) {
  int ansi = named("ansi");
  switch (document_index) {
    case 0:
      document->Level = 0;
      SET(document->Title, ansi ? "  Caf\xE9  " : "  First \xC3\xBC  ");
      document->Sensitivity = 2;
      document->Priority = 0;
      SET(document->Comment, " a comment ");
      SET(document->Tags, "alpha, beta");
      SET(document->Url, "https://example.org/1");
      /* Five lines for the four columns that ImportCustomColumn delivers, so the last value has no
         column. */
      SET(document->CustomValues, "open\x07now\x07\nAnn\n2023-07-01\nDone\nextra\n");
      SET(document->Created, "2023-07-01");
      SET(document->Updated, "2023-07-02T10:20:30");
      /* Not a day of the calendar, while CompletedAt below lacks the leading zeros; both test how
         the reader takes odd dates. */
      SET(document->StartedAt, "2023-02-30");
      SET(document->DueDate, "2023-07-01 12:00:00");
      SET(document->CompletedAt, "2023-7-1");
      document->Icon = 3;
      document->PercentCompleted = 40;
      put_content(document, allocate, named("rtf") ? "{\\rtf1 Hello RTF}" : "Hello plug-in");
      /* "attached bytes" is exactly 14 bytes, so no zero byte is copied. */
      if (allocate(document, 2, 14) == 1) memcpy(document->Attachment, "attached bytes", 14);
      SET(document->AttachmentName, "report.txt");
      /* Asking for an unknown buffer changes nothing. */
      allocate(document, 5, 10);
      return 1;
    case 1:
      document->Level = 1;
      SET(document->Title, "Child");
      SET(document->CustomValues, "only\n");
      /* A buffer given, but a size of 0: no content. */
      put_content(document, allocate, "ignored");
      document->ContentSize = 0;
      return 1;
    case 2:
      /* Level is not set here and stays as the caller gave it. */
      SET(document->Title, "Oversize");
      put_content(document, allocate, "abcde");
      /* Claims far more than the 5 bytes allocated; PluginDocumentRecord::GetContentBytes cuts
         this back to 5. */
      document->ContentSize = 1000000;
      /* A title filled to the brim, without its zero byte. */
      memset(document->Url, 'u', sizeof document->Url);
      return 1;
    default:
      return 0;
  }
}

EXPORTED int32_t ImportDocument(KestrinPluginDocument* document,
                                KestrinAllocatePluginBuffer allocate) {
  /* Static, so the pointer stays valid after the return although the program did not allocate it.
     HasOnlyOwnBuffers answers false for such a record. */
  static char foreign[16] = "not yours";
  log_line("ImportDocument %s %ld", document->Title, document->Level);
  const char* mode = scenario();
  if (strcmp(mode, "empty") == 0) return 0;
  if (strcmp(mode, "cancel") == 0) {
    /* The first call delivers a document and the second answers 3. */
    if (document_index++ > 0) return 3;
    SET(document->Title, "Kept until cancelled");
    return 1;
  }
  /* The index is not advanced, so each further call delivers the same document again; this
     scenario never answers 0 by itself. */
  if (strcmp(mode, "foreign") == 0) {
    SET(document->Title, "Foreign");
    document->Content = foreign;
    document->ContentSize = 9;
    return 1;
  }
  if (strcmp(mode, "oversize") == 0) {
    if (document_index++ > 0) return 0;
    SET(document->Title, "Big");
    put_content(document, allocate, "xyz");
    /* The largest int32_t, against 3 bytes allocated. */
    document->ContentSize = 2147483647;
    return 1;
  }
  int32_t result = normal_document(document, allocate);
  /* Counts calls, not documents: a full normal run delivers three, gets 0 on the fourth call, and
     EndImportSession logs 4. */
  ++document_index;
  return result;
}

EXPORTED void EndImportSession(void) { log_line("EndImportSession%s %ld", "", document_index); }

EXPORTED int32_t BeginExportSession(const char* path, uintptr_t parent, void* module) {
  (void)parent;
  (void)module;
  log_line("BeginExportSession %s %ld", path, 0);
  if (strcmp(scenario(), "decline") == 0) return 0;
  /* Opening with "w" empties an existing target. With an empty path or a failed open the session
     still goes on, and its documents appear only in the log. */
  export_file = path[0] != '\0' ? fopen(path, "w") : NULL;
  return 1;
}

EXPORTED int32_t ExportCustomColumn(KestrinPluginColumnInfo* column) {
  log_line("ExportCustomColumn %s %ld", column->Name, column->Type);
  return 1;
}

/* One line per document: level, title, content size, content length, tags, custom values with
 * line feeds shown as "|", the attachment's name and size. */
EXPORTED int32_t ExportDocument(KestrinPluginDocument* document) {
  /* Works on a copy so that the caller's record keeps its line feeds. The loop stops at the zero
     byte, which CustomValues must therefore contain. */
  char values[sizeof document->CustomValues];
  size_t i;
  memcpy(values, document->CustomValues, sizeof values);
  for (i = 0; values[i] != '\0'; ++i)
    if (values[i] == '\n') values[i] = '|';
  /* Size and length are written separately, so a zero byte inside the content shows as a shorter
     length; -1 stands for no content pointer. strlen needs the content to end with a zero byte. */
  if (export_file != NULL)
    fprintf(export_file, "%d\t%s\t%d\t%d\t%s\t%s\t%s\t%d\n", document->Level, document->Title,
            document->ContentSize, document->Content != NULL ? (int)strlen(document->Content) : -1,
            document->Tags, values, document->AttachmentName, document->AttachmentSize);
  log_line("ExportDocument %s %ld", document->Title, document->ContentSize);
  return 1;
}

EXPORTED void EndExportSession(void) {
  if (export_file != NULL) fclose(export_file);
  /* Reset so that a second call does not close the same file again. */
  export_file = NULL;
  log_line("EndExportSession%s %ld", "", 0);
}
