// The RTF object group of an embedded OLE object: its data in the OLE 1 stream layout (native
// data, then a METAFILEPICT presentation) and its metafile as the object's result picture.
//
// The layout, all integers written as the hex pairs of their 4 little-endian bytes, byte data
// as upper-case hex lines of 39 bytes with CR LF (a shorter last line too):
//   {\object\objemb{\*\objclass <class>}\objw<R(F·w)>\objh<R(F·h)>{\*\objdata CR LF
//   01050000 / 02000000 / <class length + 1> / <class hex>00 / 00000000 / 00000000 /
//   <native size> / <native hex lines> /
//   01050000 / 05000000 / 13 / <"METAFILEPICT" hex>00 / R(F·mw) / -R(F·mh) /
//   <metafile size - 14> / (R(F·mw) · 65536) + 8 / R(F·mh) / <metafile after 22 bytes> }
//   {\result{\pict\wmetafile8\picw..\pich..\picwgoal..\pichgoal.. CR LF <hex lines>}}}
// F is 1440 / ppi; R rounds to the nearest integer, halves to even.
//
// This desktop has no OLE containers and cannot paint a control into a Windows metafile: the
// writer takes the class name, the native data and the placeable metafile from its caller.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace Kestrin {

struct OleContainerPicture {
  // The object's OLE class; empty when the container holds no object.
  QString className;
  QByteArray nativeData;
  // A placeable Windows metafile (its first 22 bytes the placeable header); may be empty.
  QByteArray metafile;
  // In pixels.
  QSize containerSize;
  QSize metafileSize;
  // Pixels per inch; the screen's when 0 or less.
  double ppi = 0;
};

// The group; empty when there is no object. Without a metafile the object is written without
// its presentation and result picture.
QString GetOleContainerRTFString(const OleContainerPicture& container);

}  // namespace Kestrin
