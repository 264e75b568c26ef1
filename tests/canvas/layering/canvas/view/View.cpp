/*
 * Adds one to the document value, giving 3, using only the document.
 */
#include "canvas/view/View.h"

#include "canvas/document/Document.h"

int ViewValue() { return DocumentValue() + 1; }
