package org.zelk;

/** The OpenCL image format structure. */
public final class cl_image_format
{
    public int image_channel_order;
    public int image_channel_data_type;

    public cl_image_format()
    {
    }
}
