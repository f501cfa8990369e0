"""Drawings of the placeholder pictures, one module per kind of picture."""
