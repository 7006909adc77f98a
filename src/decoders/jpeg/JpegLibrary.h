#pragma once
// libjpeg's header, with what it needs before it: jpeglib.h uses FILE and size_t without declaring
// them. Every file of the JPEG reader includes libjpeg through here.

#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>
