// The graphics unit: colours, drawing tools, the canvas, and the bitmap, picture and icon classes.
#pragma once
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicsObjects.h"
#include "graphics/Icon.h"
#include "graphics/Picture.h"
#include "graphics/Png.h"
#include "graphics/Surface.h"
