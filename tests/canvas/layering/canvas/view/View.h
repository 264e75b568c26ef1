/*
 * Declares ViewValue, which the automation layer adds to the document value.
 */
#pragma once

int ViewValue();
