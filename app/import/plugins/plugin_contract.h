/* The binary contract between the program and an import or export plug-in: a shared library
 * (".so") that the program loads with dlopen(RTLD_NOW | RTLD_LOCAL) for one operation and closes
 * after it, whose functions it finds with dlsym by the names below and calls with the platform's
 * C calling convention. This header is plain C so that a plug-in written in C builds against it.
 *
 * All integers are 32-bit two's complement in the machine's order. Text fields are fixed-size
 * byte arrays holding a zero-terminated 8-bit string; a field read by the program is read up to
 * its zero byte but never past its size, so a plug-in that fills a field to the brim is cut, not
 * overrun. The three pointer fields (FileName, Content, Attachment) are 8 bytes wide on 8-byte
 * boundaries; every other field keeps its place in the records of the older 32-bit contract up
 * to the first pointer, and the fields after a pointer move by the width it gained.
 *
 * KestrinPluginInformation, 2376 bytes (the plug-in fills bytes 0-2351):
 *      0  256  Version              2028  4  ImportInterface     2352  8  FileName (host)
 *    256  256  Name                 2032  4  ExportInterface     2360  1  HasConfigure (host)
 *    512 1001  Description          2036  4  ImportContentFormat 2364  4  BuiltInModuleId (host)
 *   1513  256  Author               2040  4  ExportContentFormat 2368  4  Kind
 *   1769  256  Copyright            2044 51  FileExtension       2372  4  padding
 *   2025    3  unused               2095 256 FileTypeDescription
 *
 * KestrinPluginColumnInfo, 5280 bytes: 0 Name[256], 256 Type, 260 Format, 264 Values[5001],
 *   5265 unused[3], 5268 Reserved, 5272 Width, 5276 Visible.
 *
 * KestrinPluginDocument, 13000 bytes: 0 Level, 4 Title[256], 260 Sensitivity, 264 Priority,
 *   268 Comment[1025], 1293 Tags[1025], 2318 Url[256], 2574 CustomValues[10001], 12575 unused,
 *   12576 Icon, 12580 Created[20], 12600 Updated[20], 12620 StartedAt[20], 12640 DueDate[20],
 *   12660 CompletedAt[20], 12680 ReminderAt[20], 12700 PercentCompleted, 12704 Reserved,
 *   12708 padding[4], 12712 Content (8), 12720 ContentSize, 12724 AttachmentName[256],
 *   12980 padding[4], 12984 Attachment (8), 12992 AttachmentSize, 12996 padding[4].
 *
 * Texts: the information record is in the legacy code page (Windows-1252). On import the texts
 * of a document are UTF-8 when ImportInterface is 1, else the legacy code page; on export they
 * are UTF-8. Column names and values are written by the program in UTF-8 and read back in the
 * legacy code page. Dates are ASCII "YYYY-MM-DD" or "YYYY-MM-DDThh:mm:ss".
 *
 * Buffers: Content and Attachment are only ever allocated by the program's callback (which 1:
 * size + 1 zeroed bytes for content, which 2: size bytes for an attachment) and freed by the
 * program after each document. A plug-in never frees them and keeps no pointer to them after the
 * call. The program trusts ContentSize and AttachmentSize only up to what it allocated for that
 * record, and refuses a record whose buffer pointer it did not hand out.
 *
 * Results: 1 means success or "go on" unless said otherwise; "ImportDocument" returns 1 for a
 * document, 3 to cancel the whole import, anything else for "no more documents". */
#ifndef KESTRIN_PLUGIN_CONTRACT_H
#define KESTRIN_PLUGIN_CONTRACT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KestrinPluginInformation {
  char Version[256];
  char Name[256];
  char Description[1001];
  char Author[256];
  char Copyright[256];
  char Unused1[3];
  int32_t ImportInterface;
  int32_t ExportInterface;
  int32_t ImportContentFormat;
  int32_t ExportContentFormat;
  char FileExtension[51];
  char FileTypeDescription[256];
  char Unused2[1];
  /* The program's own fields: a plug-in leaves them alone. FileName is the library's path
   * (UTF-8) while the program calls "GetPluginInfo". */
  const char* FileName;
  uint8_t HasConfigure;
  char Unused3[3];
  int32_t BuiltInModuleId;
  /* 1: works on notes; any other value: works on sections. 0 when the program calls. */
  int32_t Kind;
  char Padding[4];
} KestrinPluginInformation;

typedef struct KestrinPluginColumnInfo {
  char Name[256];
  int32_t Type;
  int32_t Format;
  char Values[5001];
  char Unused[3];
  int32_t Reserved;
  int32_t Width;
  int32_t Visible;
} KestrinPluginColumnInfo;

typedef struct KestrinPluginDocument {
  int32_t Level;
  char Title[256];
  int32_t Sensitivity;
  int32_t Priority;
  char Comment[1025];
  char Tags[1025];
  char Url[256];
  char CustomValues[10001];
  char Unused[1];
  int32_t Icon;
  char Created[20];
  char Updated[20];
  char StartedAt[20];
  char DueDate[20];
  char CompletedAt[20];
  char ReminderAt[20];
  int32_t PercentCompleted;
  int32_t Reserved;
  char Padding1[4];
  char* Content;
  int32_t ContentSize;
  char AttachmentName[256];
  char Padding2[4];
  char* Attachment;
  int32_t AttachmentSize;
  char Padding3[4];
} KestrinPluginDocument;

/* The program's buffer callback; which 1 content, 2 attachment; 1 when the buffer was made. */
typedef int32_t (*KestrinAllocatePluginBuffer)(KestrinPluginDocument* document, int32_t which,
                                               int32_t size);

/* The exports, by name. The parent is the window id of the program's window (0 for none); the
 * module is the plug-in's own handle from dlopen. */
typedef int32_t (*KestrinGetPluginInfoFunction)(KestrinPluginInformation* information);
typedef void (*KestrinConfigurePluginFunction)(uintptr_t parent, void* module);
typedef int32_t (*KestrinBeginSessionFunction)(const char* path, uintptr_t parent, void* module);
typedef int32_t (*KestrinGetAvailableCustomColumnsFunction)(int32_t count,
                                                            KestrinPluginColumnInfo* columns,
                                                            int32_t reserved);
typedef int32_t (*KestrinColumnFunction)(KestrinPluginColumnInfo* column);
typedef int32_t (*KestrinImportDocumentFunction)(KestrinPluginDocument* document,
                                                 KestrinAllocatePluginBuffer allocate);
typedef int32_t (*KestrinExportDocumentFunction)(KestrinPluginDocument* document);
typedef void (*KestrinEndSessionFunction)(void);

#define KESTRIN_PLUGIN_LAYOUT(record, field, offset) \
  _Static_assert(offsetof(record, field) == (offset), #record "." #field)

#ifdef __cplusplus
#undef KESTRIN_PLUGIN_LAYOUT
#define KESTRIN_PLUGIN_LAYOUT(record, field, offset) \
  static_assert(offsetof(record, field) == (offset), #record "." #field)
#endif

KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, Name, 256);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, Description, 512);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, Author, 1513);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, Copyright, 1769);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, ImportInterface, 2028);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, ExportInterface, 2032);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, ImportContentFormat, 2036);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, ExportContentFormat, 2040);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, FileExtension, 2044);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, FileTypeDescription, 2095);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, FileName, 2352);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, HasConfigure, 2360);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, BuiltInModuleId, 2364);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginInformation, Kind, 2368);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Type, 256);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Format, 260);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Values, 264);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Reserved, 5268);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Width, 5272);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginColumnInfo, Visible, 5276);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Title, 4);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Sensitivity, 260);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Priority, 264);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Comment, 268);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Tags, 1293);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Url, 2318);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, CustomValues, 2574);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Icon, 12576);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Created, 12580);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Updated, 12600);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, StartedAt, 12620);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, DueDate, 12640);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, CompletedAt, 12660);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, ReminderAt, 12680);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, PercentCompleted, 12700);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Reserved, 12704);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Content, 12712);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, ContentSize, 12720);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, AttachmentName, 12724);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, Attachment, 12984);
KESTRIN_PLUGIN_LAYOUT(KestrinPluginDocument, AttachmentSize, 12992);

#ifdef __cplusplus
static_assert(sizeof(KestrinPluginInformation) == 2376, "KestrinPluginInformation size");
static_assert(sizeof(KestrinPluginColumnInfo) == 5280, "KestrinPluginColumnInfo size");
static_assert(sizeof(KestrinPluginDocument) == 13000, "KestrinPluginDocument size");
#else
_Static_assert(sizeof(KestrinPluginInformation) == 2376, "KestrinPluginInformation size");
_Static_assert(sizeof(KestrinPluginColumnInfo) == 5280, "KestrinPluginColumnInfo size");
_Static_assert(sizeof(KestrinPluginDocument) == 13000, "KestrinPluginDocument size");
#endif

#ifdef __cplusplus
}
#endif

#endif /* KESTRIN_PLUGIN_CONTRACT_H */
