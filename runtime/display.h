#pragma once
// The display tree's classes together, for code that uses several of them.
#include "runtime/button.h"
#include "runtime/color_transform.h"
#include "runtime/container.h"
#include "runtime/display_object.h"
#include "runtime/event.h"
#include "runtime/filter.h"
#include "runtime/shape.h"
#include "runtime/text_field.h"
