/*
 * Prints the text returned by whichever Meaning is linked with it.
 */
#include <iostream>
#include <string>

std::string Meaning();

int main() { std::cout << Meaning() << '\n'; }
