// Defines a macro for itself and leaves it defined for the files after it in a unit.
#define PLACES 2

int FirstPlaces() { return PLACES; }
