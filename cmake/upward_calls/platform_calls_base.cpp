// Appended to a copy of a platform file: a call into base, the folder above platform.
namespace Kestrin {
QString GetTempFolder();
QString CallIntoTheFolderAbove() { return GetTempFolder(); }
}  // namespace Kestrin
