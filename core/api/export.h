// Marks what KestrinCore exports; everything else is compiled with hidden visibility.
#pragma once

#define KESTRIN_CORE_API __attribute__((visibility("default")))
