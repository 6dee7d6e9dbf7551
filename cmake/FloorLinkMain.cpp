// SPDX-License-Identifier: GPL-2.0-or-later
// Linked with every object of one floor and the floors below it, and nothing else: a floor that calls a
// higher one leaves an undefined reference here.
int main() {
    return 0;
}
